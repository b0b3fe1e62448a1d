#pragma once

// Everything the program's windows use from the class library.

#include "vcl/Dialogs.h"
#include "vcl/Exceptions.h"
#include "vcl/GdiCounter.h"
#include "vcl/GdiObject.h"
#include "vcl/HandlerTable.h"
#include "vcl/TApplication.h"
#include "vcl/TBevel.h"
#include "vcl/TBitmap.h"
#include "vcl/TClipboard.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TImage.h"
#include "vcl/TLabel.h"
#include "vcl/TMagnifier.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TTimer.h"
#include "vcl/WindowDC.h"
