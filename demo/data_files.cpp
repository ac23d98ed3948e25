#include "data_files.h"

#include <sys/stat.h>

namespace demo {

// The odd forms ("./data/..." beside "data/KEMUser.tga") are the names the component uses; they are
// meant, and name the same folder.
const DataFile DataFiles[6] = {
    {"./data/gamevip.tga", "no VIP badge in users' chat lines and in the player list", true},
    {"data/KEMUser.tga", "no badge on ordinary announcements", true},
    {"./data/highadmin.tga", "no administrator badge", true},
    {"./data/system.tga", "no badge on system messages", true},
    {"./data/globaladmin.tga", "no badge on the special sender's broadcasts", true},
    {"rank.ini", "the player list's rank titles are empty", false},
};

int WarnMissingDataFiles(FILE* out, const char* program, const std::string& directory, bool badgesOnly) {
    int missing = 0;
    for (const DataFile& file : DataFiles) {
        if (badgesOnly && !file.badge) continue;
        const std::string path = directory + file.name;
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) continue;
        std::fprintf(out, "%s: warning: %s is missing: %s\n", program, path.c_str(), file.effect);
        ++missing;
    }
    return missing;
}

} // namespace demo
