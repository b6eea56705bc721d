#include "objectives/Level_Complete.h"

namespace sky {

ClassWide<bool> Level_Complete::Adss{true};

}  // namespace sky
