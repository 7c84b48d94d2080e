#include "dict/VerbAnalyzer.h"

#include <memory>

CVerbAnalyzer* CVerbAnalyzer::Instance() {
    static std::unique_ptr<CVerbAnalyzer> instance = std::make_unique<CVerbAnalyzer>();
    return instance.get();
}

void CVerbAnalyzer::Analyze(const std::string&, std::vector<std::pair<std::string, std::string>>&) const {}
