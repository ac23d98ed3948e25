// Shared by the player list tests: records, a temporary rank file, and a list initialised on a
// recording host.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "playerlist/player_list.h"
#include "support/recording_host.h"
#include "support/recording_listener.h"
#include "support/records.h"

#if defined(_WIN32)
#include <process.h>
inline int ProcessId() { return _getpid(); }
#else
#include <unistd.h>
inline int ProcessId() { return static_cast<int>(getpid()); }
#endif

inline PlayerInfo MakePlayer(int id, const std::string& name, int score = 0, int extraNumber = 0, int flags = 0) {
    return PlayerRecord(id, name).Score(score).ExtraNumber(extraNumber).Flags(flags);
}

inline std::string PlayerName(int id) { return "P" + std::to_string(id); }

// A file in a folder of its own under the system's temporary directory, removed with the object; the
// folder's name holds the process id, so that test runs of two builds at once never share one.
class TempFile {
public:
    explicit TempFile(const std::string& contents) {
        static int serial = 0;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string folder = std::string("roompanels-") + (info ? info->test_suite_name() : "t") + "-" +
                             (info ? info->name() : "t") + "-" + std::to_string(ProcessId()) + "-" +
                             std::to_string(++serial);
        for (char& c : folder)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / folder;
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "rank.ini").string();
        std::ofstream out(path_, std::ios::binary);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const char* Path() const { return path_.c_str(); }

private:
    std::filesystem::path dir_;
    std::string path_;
};

// A list initialised on a recording host, with zone identity (7, 100), a rectangle and players P1..Pn.
class ListFixture : public ::testing::Test {
protected:
    static constexpr int kListId = 7;
    static constexpr int kZoneBase = 100;

    void SetUp() override {
        ASSERT_EQ(list.Init(host.Renderer(), host.Sink()), 1);
        list.SetListIdentity(kListId, kZoneBase);
        list.SetActive(1);
    }

    // Rows of 20 pixels at (10, 100), 200 wide.
    void SetRows(int rows) {
        const RECT r = {10, 100, 210, 100 + 20 * rows};
        list.SetRect(&r);
    }
    void AddPlayers(int count, int firstId = 1) {
        for (int id = firstId; id < firstId + count; ++id) {
            const PlayerInfo p = MakePlayer(id, PlayerName(id), id * 10, id * 100);
            list.UpdatePlayer(&p);
        }
    }
    std::vector<HostCall> PaintCalls() {
        host.ClearCalls();
        list.Paint(kTarget);
        return host.calls;
    }
    // Visible rows highlighted by one paint (derived from the band's top).
    std::vector<int> HighlightedRows() {
        PaintCalls();
        std::vector<int> rows;
        for (const HostCall& c : host.Only(HostCall::HighlightRect))
            rows.push_back((c.b + 1 - 100) / 20);
        return rows;
    }
    // Names drawn by one paint, top to bottom (the name column must be enabled).
    std::vector<std::string> DrawnNames() {
        PaintCalls();
        std::vector<std::string> names;
        for (const HostCall& c : host.Only(HostCall::DrawText))
            names.push_back(c.text);
        return names;
    }
    void Point(int kind, int payload) {
        PointerEvent e = {kind, 0, payload};
        list.HandlePointer(&e);
    }

    void* const kTarget = reinterpret_cast<void*>(static_cast<intptr_t>(0x5150));
    RecordingHost host;
    CPlayerList list;
};
