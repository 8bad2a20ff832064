#pragma once
// Reads a content file as JSON, turning every failure into one message that
// starts with the file's label.

#include <string>

#include <nlohmann/json.hpp>

class JsonFile {
public:
    // False with `error` set ("<label>: cannot open <path>" or
    // "<label>: malformed JSON at line L, column C: ...").
    static bool Read(const std::string& path, const std::string& label, nlohmann::json& out, std::string& error);
};
