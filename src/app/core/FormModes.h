#pragma once
// The mode a list or entry window is in.

enum TFormMode { fmNew = 0, fmEdit = 1, fmDelete = 2, fmCancel = 3 };
