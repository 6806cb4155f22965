// A screen template that lacks an element its screen needs, or has it with the wrong kind: the show
// fails with the template's path, the element's name and the type that was expected.
#pragma once
#include <stdexcept>
#include <string>

namespace TalvexFramework {

class UIBindError : public std::runtime_error {
public:
    UIBindError(std::string templatePath, std::string element, std::string expected, std::string problem)
        : std::runtime_error(templatePath + ": element \"" + element + "\" " + problem + " (expected " + expected + ")"),
          templatePath(std::move(templatePath)),
          element(std::move(element)),
          expected(std::move(expected)) {}
    std::string templatePath, element, expected;
};

}  // namespace TalvexFramework
