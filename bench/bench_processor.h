// Where the benchmarks run. On a shared machine the processors a program may use are not equally fast
// at a given moment: on a virtual machine another guest may be running on a processor's sibling
// thread, and the same frame then takes half as long again or more. Before each run of a benchmark
// the program moves itself to the processor that runs a short probe (parses of a line and paints of a
// chat panel) fastest at that moment, so that a figure measures the component rather than its
// neighbours.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "richtext/rich_line.h"

struct LineSample;
struct Room;

class ProcessorPicker {
public:
    // Takes the processors the program may use now. mode: "quietest" (pick before each run),
    // "any" (leave the scheduler free) or a processor number (stay on it).
    explicit ProcessorPicker(const std::string& mode);
    ~ProcessorPicker();
    ProcessorPicker(const ProcessorPicker&) = delete;
    ProcessorPicker& operator=(const ProcessorPicker&) = delete;

    // False when the mode is not one of those.
    bool Valid() const { return valid_; }
    // Moves the program before the next run as the mode says; the processor it runs on after,
    // or -1 when the scheduler chooses.
    int Pick();
    // What the picks found, for the summary: empty when nothing was picked.
    std::string Describe() const;

private:
    double ProbeNs();

    std::vector<int> allowed_; // the processors the program may use
    bool valid_ = true;
    bool probe_ = false; // pick by the probe before each run
    int fixed_ = -1;     // the processor to stay on, or -1
    // What the probe works on, made at the first probe: a line, the sample it parses and a room of its own.
    CRichLine probeLine_;
    const LineSample* probeSample_ = nullptr;
    std::unique_ptr<Room> probeRoom_;
    // For each pick: the probe's time at the processor chosen and at the slowest, in ns.
    std::vector<double> chosenNs_, slowestNs_;
    std::vector<int> chosen_;
};
