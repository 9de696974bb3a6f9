/*
 * Returns the page script embedded as opener_link_click_js as a string view.
 */
#include "web/opener/opener_link_click.h"

#include "opener_link_click_js.h"
#include "web/scripts/script_text.h"

namespace nuvri {

std::string_view opener_link_click_script() { return embedded_text(embedded::opener_link_click_js); }

}  // namespace nuvri
