#pragma once
// A throw-away asset folder for tests that need sprites and data assets of their own.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

class TestAssetFolder {
public:
    TestAssetFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("pemtar-assets-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sprites");
        std::filesystem::create_directories(root / "data");
    }
    ~TestAssetFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TestAssetFolder(const TestAssetFolder&) = delete;
    TestAssetFolder& operator=(const TestAssetFolder&) = delete;

    // A PNG header of a 4 x 4 picture: enough for the catalogue, which reads only the size.
    void AddSprite(const std::string& key) const {
        const auto path = root / "sprites" / (key + ".png");
        std::filesystem::create_directories(path.parent_path());
        const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0,    0,   0,   4,   0,    0,    0,    4,    8, 6, 0, 0,  0,   0,   0,   0, 0};
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    }
    void AddData(const std::string& key, const std::string& json) const {
        std::ofstream(root / "data" / (key + ".json")) << json;
    }

    std::filesystem::path root;
};
