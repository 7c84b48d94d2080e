#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

// The settings store of the installation: sections holding named integer and
// string values. Section and value names compare case-insensitively.
class IProfile {
public:
    virtual ~IProfile() = default;
    virtual bool HasValue(const std::string& section, const std::string& name) const = 0;
    virtual int GetInt(const std::string& section, const std::string& name, int def) const = 0;
    virtual std::string GetString(const std::string& section, const std::string& name,
                                  const std::string& def) const = 0;
    virtual void WriteInt(const std::string& section, const std::string& name, int value) = 0;
    virtual void WriteString(const std::string& section, const std::string& name,
                             const std::string& value) = 0;
    // Both return false when there was nothing to delete.
    virtual bool DeleteValue(const std::string& section, const std::string& name) = 0;
    virtual bool DeleteSection(const std::string& section) = 0;
    virtual std::vector<std::string> ValueNames(const std::string& section) const = 0;
    virtual void Flush() {}
    // Adds one to an integer value (a missing or unreadable one counts as 0;
    // the count stops at its largest value instead of turning negative). A
    // store shared with other programs adds to the value they left.
    virtual void IncrementInt(const std::string& section, const std::string& name);
};

// In-memory store, used by tests and by the headless tools. Values are kept as
// text, as in the file-based store: an integer written can be read as a string.
class MemoryProfile : public IProfile {
public:
    bool HasValue(const std::string& section, const std::string& name) const override;
    int GetInt(const std::string& section, const std::string& name, int def) const override;
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& def) const override;
    void WriteInt(const std::string& section, const std::string& name, int value) override;
    void WriteString(const std::string& section, const std::string& name,
                     const std::string& value) override;
    bool DeleteValue(const std::string& section, const std::string& name) override;
    bool DeleteSection(const std::string& section) override;
    std::vector<std::string> ValueNames(const std::string& section) const override;
    size_t WriteCount() const { return writes_; }

private:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Section = std::map<std::string, std::string, NoCase>;
    std::map<std::string, Section, NoCase> data_;
    size_t writes_ = 0;
};

// Parses a stored integer the way the settings store does: optional sign and
// decimal digits; anything else gives the default.
bool ParseProfileInt(const std::string& text, int& out);
