#pragma once
// The windows that other windows open: the data-preparation dialogs, the similarity check of
// statobjects, the transformation to normal and the regression. The program creates them once
// at start-up (app/windows.h); a window reaches its neighbours through this table, so that it
// depends on the window folders it opens and on nothing above them.

class TfrmSelect;
class TfrmCreateStatObj;
class TfrmSeriesCreation;
class TfrmNCheck;
class TfrmNTransform;
class TfrmRegression;

struct TSharedWindows {
  TfrmSelect* frmSelect = nullptr;
  TfrmCreateStatObj* frmCreateStatObj = nullptr;
  TfrmSeriesCreation* frmSeriesCreation = nullptr;
  TfrmNCheck* frmNCheck = nullptr;
  TfrmNTransform* frmNTransform = nullptr;
  TfrmRegression* frmRegression = nullptr;
};
