#pragma once

// Everything the program's windows use from the class library.

#include "vcl/win32/ArrowKeys.h"
#include "vcl/win32/Dialogs.h"
#include "vcl/win32/Exceptions.h"
#include "vcl/gdi/GdiCounter.h"
#include "vcl/gdi/GdiObject.h"
#include "vcl/layout/HandlerTable.h"
#include "vcl/win32/Monitors.h"
#include "vcl/win32/TApplication.h"
#include "vcl/win32/TBevel.h"
#include "vcl/win32/TBitmap.h"
#include "vcl/win32/TClipboard.h"
#include "vcl/win32/TEdit.h"
#include "vcl/win32/TForm.h"
#include "vcl/win32/TImage.h"
#include "vcl/win32/TLabel.h"
#include "vcl/win32/ScreenPatch.h"
#include "vcl/win32/TMagnifier.h"
#include "vcl/win32/TSpeedButton.h"
#include "vcl/win32/TTimer.h"
#include "vcl/gdi/WindowDC.h"
