#pragma once
#include <string>

// Addresses of the maker, settings of the installation (section "Options").

// The web site, shown where a file needs a newer version of the program and
// in the About box ("WebSite").
std::string GetProductSite();
// The online word-list archive ("WordlistArchive").
std::string GetWordlistArchivePage();
// The update check; the program's version text is appended to it
// ("UpdateCheck").
std::string GetUpdateCheckPage();
// The contact mail address shown in the About box ("ContactMail").
std::string GetContactMail();
