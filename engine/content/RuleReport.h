#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a data rule (TypeBuilder::rule, ComponentRegistry::addRule) writes
// what it found wrong; content validation adds the file and the JSON path.
class RuleReport {
public:
    struct Failure {
        std::string field; // field name or path below the value ("rows/3/price"); empty: the value itself
        std::string rule;  // what is wrong, as a reader of the content needs it
    };

    void fail(std::string_view field, std::string rule) { m_failures.push_back({std::string(field), std::move(rule)}); }
    const std::vector<Failure>& failures() const { return m_failures; }
    bool empty() const { return m_failures.empty(); }

private:
    std::vector<Failure> m_failures;
};

} // namespace engine
