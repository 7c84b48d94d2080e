#pragma once
#include <string>

// The address of the maker's web site, shown where a file needs a newer
// version of the program. A setting of the installation ("Options"/"WebSite").
std::string GetProductSite();
