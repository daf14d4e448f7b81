#include "shopeditor/Page.h"
#include "imaging/Picture.h"
#  include <picspace/frmMyUploadFiles.h>
