// PlayerInfo: the host's 116-byte record about one player, little-endian, read during the call only.
//
// The component reads id, name, flags, status, score and extraNumber; the player list keeps a copy of
// the whole record, so the reserved bytes travel with it untouched. The last 8 bytes are taken over
// when a player is first added and are not refreshed by later updates.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct PlayerInfo {
    int32_t id; // 0 means no player
    uint8_t reserved4[2];
    char name[26]; // zero-terminated GBK; the component reads it only inside these 26 bytes
    int32_t flags; // PlayerVip, PlayerAdmin
    uint8_t reserved36[5];
    uint8_t status; // 6: the user's chat is not passed to the host's chat listener
    uint8_t reserved42[10];
    int32_t score;
    int32_t extraNumber;
    uint8_t reserved60[48];
    uint8_t reserved108[8];
};

enum PlayerFlag : int32_t {
    PlayerAdmin = 0x40,
    PlayerVip = 0x80,
};

enum : int { PlayerStatusChatMuted = 6 };

static_assert(sizeof(PlayerInfo) == 116, "PlayerInfo is 116 bytes");
static_assert(offsetof(PlayerInfo, id) == 0, "PlayerInfo::id");
static_assert(offsetof(PlayerInfo, name) == 6, "PlayerInfo::name");
static_assert(offsetof(PlayerInfo, flags) == 32, "PlayerInfo::flags");
static_assert(offsetof(PlayerInfo, status) == 41, "PlayerInfo::status");
static_assert(offsetof(PlayerInfo, score) == 52, "PlayerInfo::score");
static_assert(offsetof(PlayerInfo, extraNumber) == 56, "PlayerInfo::extraNumber");
static_assert(offsetof(PlayerInfo, reserved108) == 108, "PlayerInfo: bytes kept from the first add");
