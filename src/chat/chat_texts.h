// The fixed texts of chat lines, as GBK bytes: colour tags, badge prefixes and the system's words.
// Badge markup "/imgAABB" names image AA of the drawing context, BB character cells wide.
#pragma once

namespace chat_texts {

// Badges in front of a message, by kind.
constexpr const char BadgeAdmin[] = "/img0209";        // administrator
constexpr const char BadgeAnnouncement[] = "/img0104"; // ordinary announcement
constexpr const char BadgeGlobalAdmin[] = "/img0410";  // the special sender's announcement
constexpr const char BadgeSystem[] = "/img0310";       // system message

// A user's chat line: badge (administrator with a blank, VIP without), white name and text.
constexpr const char UserAdminPrefix[] = "/img0209 /<c=ffffff>";
constexpr const char UserVipPrefix[] = "/img0004/<c=ffffff>";
constexpr const char UserPlainPrefix[] = "/<c=ffffff>";
// Full-width colon after the user's name.
constexpr const char NameColon[] = "\xA3\xBA";

// What the listener hears of a system message: cyan "[system message]: ".
constexpr const char SystemNoticePrefix[] = "/<c=00ffff>"
                                            "\xA1\xBE\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2\xA1\xBF"
                                            ": ";
// A system message's history line after its badge.
constexpr const char SystemLinePrefix[] = "/<c=00ffff> : ";

// A broadcast: green "[name]: text".
constexpr const char BroadcastOpen[] = "/<c=00ff00>[";
constexpr const char BroadcastClose[] = "]: ";

} // namespace chat_texts
