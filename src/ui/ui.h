#pragma once

// Everything a product view needs from the toolkit.
#include "ui/core/color.h"
#include "ui/core/font.h"
#include "ui/core/geometry.h"
#include "ui/layout/environment.h"
#include "ui/render/paint.h"
#include "ui/text/text_layout.h"
#include "ui/view/binding.h"
#include "ui/view/state.h"
#include "ui/view/view.h"
#include "ui/views/controls.h"
#include "ui/views/environment_reader.h"
#include "ui/views/lazy_stack.h"
#include "ui/views/scroll_view.h"
#include "ui/views/shapes.h"
#include "ui/views/stacks.h"
#include "ui/views/text.h"
