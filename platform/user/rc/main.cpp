// olza-rc: compiles a resource script into a C++ source that a library builds in.
//
//   olza-rc [-I folder]... [--depfile file.d] -o output.cpp script.rc
//
// A fault in the script is reported as "file:line: message" on stderr with exit status 1; the
// output is then left as it was. Wrong usage exits with 2.

#include "codegen.h"
#include "parser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int usage() {
    std::cerr << "usage: olza-rc [-I folder]... [--depfile file.d] -o output.cpp script.rc\n";
    return 2;
}

// Make syntax, which Ninja reads: spaces, '#' and '$' escaped.
std::string depfile_path(const fs::path& path) {
    std::string out;
    for (char c : fs::absolute(path).lexically_normal().string()) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

// Written beside the target and renamed over it, so that a failed run never leaves half a file.
bool write_file(const fs::path& path, const std::string& text) {
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::cerr << "olza-rc: cannot write " << temporary << "\n";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        std::cerr << "olza-rc: cannot write " << path << ": " << ec.message() << "\n";
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> include_dirs;
    fs::path output;
    fs::path depfile;
    fs::path script;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-I" && i + 1 < argc)
            include_dirs.emplace_back(argv[++i]);
        else if (arg.size() > 2 && arg.compare(0, 2, "-I") == 0)
            include_dirs.emplace_back(arg.substr(2));
        else if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (arg == "--depfile" && i + 1 < argc)
            depfile = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && script.empty())
            script = arg;
        else
            return usage();
    }
    if (script.empty() || output.empty())
        return usage();
    std::error_code ec;
    if (!fs::is_regular_file(script, ec)) {
        std::cerr << script.string() << ": cannot open the script\n";
        return 1;
    }

    try {
        olza::rc::Script parsed = olza::rc::parse_script(script, include_dirs);
        std::string source = olza::rc::generate_source(parsed, script.filename().string());
        if (!write_file(output, source))
            return 1;
        if (!depfile.empty()) {
            std::string text = depfile_path(output) + ":";
            for (const fs::path& dependency : parsed.dependencies)
                text += " \\\n  " + depfile_path(dependency);
            if (!write_file(depfile, text + "\n"))
                return 1;
        }
    } catch (const olza::rc::Error& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << script.string() << ": olza-rc failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
