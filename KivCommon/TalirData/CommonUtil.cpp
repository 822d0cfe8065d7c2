#include "TalirData/CommonUtil.h"
