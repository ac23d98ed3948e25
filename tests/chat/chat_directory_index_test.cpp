// The user directory finds users by id through an index beside the ordered entries: random updates and
// removals against a model of first-announced order.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "chat_fixture.h"

namespace {

// Applies 4000 random updates and removals to both the panel and a plain vector. After each step
// it compares the user counts and looks up every id from -3 to 40, so a lookup broken by a removal
// shows at the step that broke it. Names come from the step number, so finding the wrong entry
// also fails.
class ChatDirectoryIndex : public ChatTest {};

TEST_F(ChatDirectoryIndex, FindsEveryUserAfterAnyUpdatesAndRemovals) {
    struct ModelUser {
        int id;
        std::string name;
    };
    std::vector<ModelUser> model;
    // A fixed seed makes a failing step repeatable with the same standard library.
    std::mt19937 rng(2026u);
    std::uniform_int_distribution<int> op(0, 2);
    std::uniform_int_distribution<int> id(-3, 40);
    for (int step = 0; step < 4000; ++step) {
        const int who = id(rng);
        // Two draws in three update, so the directory stays well filled.
        if (op(rng) < 2) {
            const std::string name = "u" + std::to_string(step % 1000);
            const PlayerInfo p = MakeUser(who, name.c_str());
            panel.UpdateUser(&p);
            bool found = false;
            for (ModelUser& u : model)
                if (u.id == who) u.name = name, found = true;
            if (!found) model.push_back({who, name});
        } else {
            panel.RemoveUser(who);
            // Id 0 is an exception: once announced it stays counted, yet it can be neither removed
            // nor found.
            if (who != 0)
                for (size_t i = 0; i < model.size(); ++i)
                    if (model[i].id == who) {
                        model.erase(model.begin() + static_cast<long>(i));
                        break;
                    }
        }
        ASSERT_EQ(panel.UserCount(), static_cast<int>(model.size())) << "step " << step;
        for (int probe = -3; probe <= 40; ++probe) {
            const ChatUser* user = panel.FindUser(probe);
            const ModelUser* want = nullptr;
            for (const ModelUser& u : model)
                if (u.id == probe && probe != 0) want = &u;
            ASSERT_EQ(user != nullptr, want != nullptr) << "step " << step << " id " << probe;
            if (user) {
                ASSERT_EQ(std::string(user->name), want->name) << "step " << step << " id " << probe;
            }
        }
    }
}

} // namespace
