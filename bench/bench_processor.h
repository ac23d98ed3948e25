// Where the benchmarks run. On a shared machine the processors a program may use are not equally fast
// at a given moment: on a virtual machine another guest may be running on a processor's sibling
// thread, and the same frame then takes half as long again or more. Before each run of a benchmark
// the program moves itself to the processor that runs a short probe (parses of a line and paints of a
// chat panel) fastest at that moment, and after the run it probes that processor again, so that a run
// during which the processor was busy can be timed again: a figure then measures the component rather
// than its neighbours.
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
    // After a run on the processor Pick chose: whether that processor was quiet both at the pick and
    // now, each probe there taking at most a quarter longer than the fastest probe seen on any processor.
    // A processor whose sibling another guest is using takes half as long again or more, and such a run
    // measured the neighbour as much as the component. True when nothing was picked.
    bool RunWasQuiet();
    // The probes of the last run's processor, for a line in the table when the run is timed again.
    std::string BusyNote() const;
    // Counts a run that was timed again because its processor was busy.
    void NoteRepeated() { ++repeated_; }
    // What the picks found, for the summary: empty when nothing was picked.
    std::string Describe() const;

private:
    double ProbeNs();
    // Keeps the fastest probe seen; a probe that read nothing (0) is not one.
    void NoteProbe(double ns) {
        if (ns > 0 && (quietestNs_ == 0 || ns < quietestNs_)) quietestNs_ = ns;
    }
    // The slowest probe of a quiet processor.
    double QuietLimitNs() const;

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
    double quietestNs_ = 0; // the fastest probe seen, on any processor
    double afterNs_ = 0;    // the probe after the last run
    int repeated_ = 0;
};
