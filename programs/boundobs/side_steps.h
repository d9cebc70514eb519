#pragma once
// The steps of the four side methods: what each step is called, which of the screen's field
// groups it shows, whether it takes slope distances, and which ways the step buttons lead.

#include <span>

namespace olza::boundobs {

// The screen's field groups; all lie at one place, one shown at a time.
enum class StepFields { Group1, Group2, StationAngle, Group4, Tape };

struct SideStep {
    const char16_t* title;
    StepFields fields;
    bool back, next; // "<<" and ">>" enabled
    int readings;    // slope distances the step takes (0 or 2)
};

// The steps of method code 1..4; an unknown code (a damaged block) gets the direct method's
// single step, so that nothing reads past the table.
std::span<const SideStep> StepsOf(int method);
const char16_t* MethodCaption(int method);

// The four field labels of a step.
struct StepLabels {
    const char16_t* text[4];
};
StepLabels LabelsOf(StepFields fields);

} // namespace olza::boundobs
