/*
 * Reads the maker's addresses from the profile's "Options" section; each getter returns its value
 * as stored when set, else a built-in default.
 */
#include "platform/Product.h"

#include "platform/Services.h"

std::string GetProductSite() {
    return GetProfile().GetString("Options", "WebSite", "https://memora.example.org/");
}

std::string GetWordlistArchivePage() {
    return GetProfile().GetString("Options", "WordlistArchive", "https://memora.example.org/wordlists/");
}

std::string GetUpdateCheckPage() {
    return GetProfile().GetString("Options", "UpdateCheck", "https://memora.example.org/update?");
}

std::string GetContactMail() { return GetProfile().GetString("Options", "ContactMail", "memora@example.org"); }
