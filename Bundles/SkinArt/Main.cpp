// tessel-skinart FOLDER: draws the product skins' images into FOLDER (made when missing).

#include "SkinArt.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tessel-skinart FOLDER\n");
        return 2;
    }
    std::error_code ignored;
    std::filesystem::create_directories(argv[1], ignored);
    std::string error;
    if (!TesselSkinArt::WriteAll(argv[1], error))
    {
        std::fprintf(stderr, "tessel-skinart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
