#include "app/icon/IconTheme.h"

#include <cstdio>
#include <string>

// Build-time tool: draws the game's icon into an icon theme folder that the install rules copy
// to share/icons/hicolor.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: groundbreak-icons THEME-FOLDER ICON-NAME\n");
        return 2;
    }
    if (const engine::Status written = app::IconTheme::Write(argv[1], argv[2]); !written)
    {
        std::fprintf(stderr, "groundbreak-icons: %s\n", written.Error().c_str());
        return 1;
    }
    return 0;
}
