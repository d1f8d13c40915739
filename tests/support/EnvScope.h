#pragma once
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace fbtest {

/// Sets or clears environment variables for one test and puts the old values back when it goes. Child
/// processes started meanwhile (the game binary) inherit what it set.
class EnvScope {
public:
    /// `value` nullptr clears the variable.
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace fbtest
