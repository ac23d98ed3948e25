// The rules of the drawing interfaces, checked call by call on a RecordingHost's calls: what the
// component may do with the images it loads (never draw or hand back one after it was handed back,
// hand every load back once) and the fixed values of each call. The tests' re-entry matrix and the
// fuzz targets run every host call through one HostChecker (from the host's onCall).
//
//     HostChecker checker([&](const std::string& what) { ADD_FAILURE() << what; });
//     host.onCall = [&](const HostCall& call) { checker.Check(call); ... };
//     ...
//     checker.CheckAllHandedBack();
#pragma once

#include <functional>
#include <map>
#include <string>

#include "support/recording_host.h"

class HostChecker {
public:
    explicit HostChecker(std::function<void(const std::string&)> fail) : fail_(std::move(fail)) {}

    // One call, as the host recorded it (image and variable filled in, text bytes still valid).
    void Check(const HostCall& call);
    // Every image loaded was handed back once for each of its loads.
    void CheckAllHandedBack();

    // Loads of image not yet handed back.
    int Outstanding(const IHostImage* image) const;
    // Loads not yet handed back, over all images.
    int OutstandingLoads() const { return outstanding_; }

private:
    void Fail(const std::string& what, const HostCall& call);

    std::function<void(const std::string&)> fail_;
    std::map<const IHostImage*, int> loads_; // per image: loads not yet handed back
    int outstanding_ = 0;
};
