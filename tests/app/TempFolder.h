#pragma once
#include <filesystem>
#include <string>

#include <stdlib.h>

// A fresh folder under the system's temporary one, removed with everything in it.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const char* prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        path = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};
