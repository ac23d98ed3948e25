// Storing lines through the panel's intake (AddMessage and HandlePacket) in a full history's steady
// state: the stored text is copied into the slot's own block or one the block recycler holds, so a
// stream of different lines allocates almost nothing.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "chat/chat_fixture.h"
#include "common/block_recycler.h"
#include "support/counting_allocator.h"
#include "support/records.h"

namespace {

class StoreAllocationTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        block_recycler::FreeAll();
        const PlayerInfo users[] = {MakeUser(7, "alice"), MakeUser(8, "boss", PlayerAdmin),
                                    MakeUser(9, "vip", PlayerVip)};
        for (const PlayerInfo& u : users)
            panel.UpdateUser(&u);
        const std::string chinese =
            RepeatToLength("\xBD\xF1\xCD\xED\xB0\xCB\xB5\xE3\xBE\xD9\xD0\xD0\xC2\xE9\xBD\xAB", 252);
        const std::string dense = RepeatToLength("/img0104/<c=ff8800>ab/<e0001x.cn>go</e>www.a.cn\nyz", 250);
        messages = {Message(MessagePlain, "/img0004/<c=ffffff>Player07\xA3\xBA gg, one more round?"),
                    Message(MessagePlain, chinese + "!"),
                    Message(MessageSystem, "join /<e0001www.mjroom.example/signup>signup</e> or see www.a.cn"),
                    Message(MessageAdmin, dense), Message(MessageAnnouncement, "tournament at eight")};
        packets = {Packet(7, ChatFlagChat, 0, 0, "hello there, www.example.com"),
                   Packet(8, ChatFlagChat, 0, 0, chinese.substr(0, 120)),
                   Packet(9, ChatFlagSystem | ChatFlagSystemMessage, 0, 0, "server restarts soon"),
                   Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "a broadcast", "alice"),
                   Packet(7, 0, 1, 0, "notice /<e0001x.cn>here</e>")};
    }
    void TearDown() override {
        ChatTest::TearDown();
        block_recycler::FreeAll();
    }

    // One of the inputs, chosen at random: a message or a packet.
    void StoreOne(std::mt19937& random) {
        const size_t k = random() % (messages.size() + packets.size());
        if (k < messages.size())
            panel.AddMessage(&messages[k]);
        else
            Send(packets[k - messages.size()]);
    }

    std::vector<ChatMessage> messages;
    std::vector<std::vector<unsigned char>> packets;
};

TEST_F(StoreAllocationTest, SteadyStateAllocatesAtMostOneBlockInTenLines) {
    std::mt19937 random(20240611u);
    for (int k = 0; k < 8 * CChatPanel::HistoryCapacity; ++k)
        StoreOne(random);
    const int stored = 20 * CChatPanel::HistoryCapacity;
    AllocationCounter counter;
    for (int k = 0; k < stored; ++k)
        StoreOne(random);
    const long long steady = counter.Count();
    EXPECT_LE(steady * 10, stored) << steady << " allocations for " << stored << " lines";
    EXPECT_GT(panel.GetHistoryCount(), 0);
}

} // namespace
