// contact-sheet [--width N] [--columns N] OUT.png|OUT.jpg IN.png...
// Writes the contact sheet of the inputs to OUT (at most N pixels wide, default 2000; rows of
// --columns tiles, default 5) and prints, for each input in order, its tile number, its name and
// its clipped-pixel shares. Exit code 1 when an input cannot be read or the sheet not written, 2 on
// a bad command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/contact-sheet/ContactSheet.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: contact-sheet [--width N] [--columns N] OUT.png IN.png...\n");
    return 2;
}

bool ParseCount(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 1 || value > 100000) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 2000, columns = 5;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--width" || arg == "--columns") && i + 1 < argc) {
            if (!ParseCount(argv[++i], arg == "--width" ? width : columns)) return Usage();
        } else if (arg.starts_with("--")) {
            return Usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() < 2) return Usage();

    std::vector<ContactSheet::Image> pictures;
    for (size_t i = 1; i < files.size(); ++i) {
        std::string error;
        ContactSheet::Image picture = ContactSheet::Load(files[i], error);
        if (picture.rgb.empty()) {
            std::fprintf(stderr, "contact-sheet: %s\n", error.c_str());
            return 1;
        }
        const ContactSheet::ClipShare share = ContactSheet::MeasureClipping(picture);
        std::printf("%2zu  %-40s  %dx%d  clipped (a channel at 255) %6.2f %%  near white (all >= 250) %6.2f %%\n", i,
                    files[i].c_str(), picture.width, picture.height, share.clipped, share.nearWhite);
        pictures.push_back(std::move(picture));
    }
    const ContactSheet::Image sheet = ContactSheet::Compose(pictures, width, columns);
    if (!ContactSheet::SavePng(files[0], sheet)) {
        std::fprintf(stderr, "contact-sheet: cannot write %s\n", files[0].c_str());
        return 1;
    }
    std::printf("sheet %s: %dx%d\n", files[0].c_str(), sheet.width, sheet.height);
    return 0;
}
