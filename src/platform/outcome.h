#pragma once

#include <string>
#include <utility>

namespace vonalor {

// What a request to the system did; `problem` says why not, in Hungarian, for the user (empty
// where the system did not tell).
struct Outcome {
    bool ok = true;
    std::string problem;
    static Outcome failed(std::string problem = {}) { return {false, std::move(problem)}; }
    explicit operator bool() const { return ok; }
};

} // namespace vonalor
