/*
 * Loads a whole file into memory and parses it, reporting open, read and syntax failures as one
 * labelled message. `out` is assigned only when parsing succeeds, so a failure leaves it as it
 * was.
 */
#include "engine/scene_io/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

bool JsonFile::Read(const std::string& path, const std::string& label, nlohmann::json& out, std::string& error) {
    std::error_code ec;
    std::ifstream in;
    // Tested first because some platforms let a stream open a directory. The error_code form
    // reports failure without throwing.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = label + ": cannot open " + path;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = label + ": cannot read " + path;
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // what() reads "[json.exception.parse_error.101] parse error at line 3, column 7: ..."
        std::string detail = e.what();
        // Drops the library's own prefix; without this phrase the full text is kept.
        auto at = detail.find("at line");
        if (at != std::string::npos) detail = detail.substr(at);
        error = label + ": malformed JSON " + detail;
        return false;
    }
    return true;
}
