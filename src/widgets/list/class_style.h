#pragma once
// How the goods class panel is used: pick mode (only choose; "全部" heads the first column)
// or management mode (choose, add, rename, delete and pin). Callers set both flags alike.
struct ClassSheetStyle {
    bool addable = false; // with editable: the add buttons
    bool editable = false; // management mode
};
