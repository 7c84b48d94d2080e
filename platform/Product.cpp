#include "platform/Product.h"

#include "platform/Services.h"

std::string GetProductSite() {
    return GetProfile().GetString("Options", "WebSite", "https://memora.example.org/");
}
