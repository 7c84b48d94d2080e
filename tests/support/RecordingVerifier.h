#pragma once
#include <memory>
#include <string>
#include <vector>

#include "persist/XmlForm.h"

// Stands in for the attribute verification sheet: records the titles it was
// shown with and closes as Cancel (or as OK with the values unchanged when ok
// is set), without a window. Installed for the lifetime of the object; the
// verifier in place before comes back afterwards.
class ScopedAttributeVerifier {
public:
    struct Record {
        std::vector<std::string> titles;
        bool ok = false;
    };

    ScopedAttributeVerifier() : record_(std::make_shared<Record>()) {
        previous_ = InstallService<IAttributeVerifier>(std::make_shared<Verifier>(record_));
    }
    ~ScopedAttributeVerifier() { InstallService<IAttributeVerifier>(std::move(previous_)); }
    ScopedAttributeVerifier(const ScopedAttributeVerifier&) = delete;
    ScopedAttributeVerifier& operator=(const ScopedAttributeVerifier&) = delete;

    Record* operator->() { return record_.get(); }

private:
    class Verifier : public IAttributeVerifier {
    public:
        explicit Verifier(std::shared_ptr<Record> r) : record_(std::move(r)) {}
        bool Verify(const std::string& title, CDocumentData&, AttributeVerification&) override {
            record_->titles.push_back(title);
            return record_->ok;
        }

    private:
        std::shared_ptr<Record> record_;
    };
    std::shared_ptr<Record> record_;
    std::shared_ptr<IAttributeVerifier> previous_;
};
