// The activities by name, each valued by its activity number: what it writes into SEL_LVL while
// it runs, and what the next-activity table is keyed by. The numbers equal the level buttons but
// for the sleeping activity, which writes 6 so that its next button leads to the dress-up.
#pragma once

enum class Activity : int {
    Daycare = 1,
    Feeding = 2,
    Bath = 3,
    Doctor = 4,
    Sleeping = 6,
    Dressup = 7,
    ToyWorkshop = 8,
};

// The activity number of an activity.
constexpr int activityNumber(Activity a) {
    return static_cast<int>(a);
}
