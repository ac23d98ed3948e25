// The end-to-end host's own objects: a renderer that owns the images it loads and logs every drawing
// call, a hot-zone sink, a chat listener and a swap handler that record what they are told. Built only
// against the public headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "roompanels/roompanels.h"

struct Drawn {
    enum Op { Text, Line, Highlight, Shade, Image };
    Op op;
    void* target;
    std::string text; // Text: the text; Image: the image's path
    int a, b, c, d;   // x, y (, x2, y2) or left, top, width, height
    uint32_t colour;
    int last; // DrawText flags, DrawLine width, Draw flags
};

struct Zone {
    int left, top, width, height, ownerId;
    intptr_t payload;
};

class SessionRenderer;

class SessionImage final : public IHostImage {
public:
    SessionImage(SessionRenderer* owner, const char* path) : owner_(owner), path_(path) {}
    void Draw(void* target, int x, int y, int flags) override;
    const std::string& Path() const { return path_; }

private:
    SessionRenderer* owner_;
    std::string path_;
};

// Images are heap objects deleted in ReleaseImage, so an image the component never hands back shows
// up as a leak and one handed back twice as a double free.
class SessionRenderer : public IHostRenderer {
public:
    IHostImage* LoadImage(const char* path) override;
    void ReleaseImage(IHostImage** image) override;
    void DrawText(void* target, CStringArg text, int x, int y, uint32_t colour, int flags) override;
    void DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) override;
    void HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) override;
    void ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) override;

    std::vector<std::string> loaded;   // LoadImage paths, in order
    std::vector<std::string> released; // paths of the images handed back
    int emptyReleases = 0;             // ReleaseImage calls on a variable that held no image
    std::vector<Drawn> drawn;
    int liveImages = 0;

    // Helpers over drawn.
    std::vector<Drawn> Of(Drawn::Op op) const;
    bool DrewTextContaining(const std::string& part) const;
    int ImageDraws(const std::string& suffix) const;

private:
    friend class SessionImage;
};

class SessionSink : public IHotZoneSink {
public:
    void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) override;
    std::vector<Zone> zones;
};

class SessionListener : public IChatListener {
public:
    void OnUserChat(int id, const char* text) override;
    void OnUserChatShown(int id) override;
    void OnSystemNotice(const char* text) override;

    struct Chat {
        int id;
        std::string text;
    };
    std::vector<Chat> chats;
    std::vector<int> shown;
    std::vector<std::string> notices;
};

class SessionSwap : public ISwapHandler {
public:
    void OnSwap(PlayerInfo* own, PlayerInfo* target) override;

    int calls = 0;
    PlayerInfo* own = nullptr;
    PlayerInfo* target = nullptr;
    int ownId = 0, targetId = 0;
    std::string ownName, targetName;
};

bool EndsWith(const std::string& s, const std::string& suffix);
