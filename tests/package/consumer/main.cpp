// The package consumer: includes the installed headers, links the library and calls its factory.
#include <cstdio>

#include "roompanels/roompanels.h"
#include "roompanels/version.h"

#define ROOMPANELS_STR2(x) #x
#define ROOMPANELS_STR(x) ROOMPANELS_STR2(x)

int main() {
    IPanelPair* panels = CreateOldMjVARO();
    if (!panels) {
        std::printf("consumer: the factory returned null\n");
        return 1;
    }
    // Init refuses missing host objects; the panels exist only after a successful Init.
    const int init = panels->Init(nullptr, nullptr);
    const bool none = panels->GetChatPanel() == nullptr && panels->GetPlayerList() == nullptr;
    delete panels;
    std::printf("consumer: roompanels %s (%s.%s.%s), Init without host objects %d, panels %s\n",
                ROOMPANELS_VERSION_STRING, ROOMPANELS_STR(ROOMPANELS_VERSION_MAJOR),
                ROOMPANELS_STR(ROOMPANELS_VERSION_MINOR), ROOMPANELS_STR(ROOMPANELS_VERSION_PATCH), init,
                none ? "none" : "present");
    return init == 0 && none ? 0 : 1;
}
