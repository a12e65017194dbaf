// libical's objects owned by RAII handles. Inside calendar/ only: libical is private to it.
#pragma once

#include <cstdlib>
#include <libical/ical.h>
#include <memory>
#include <string>

namespace ruru {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The text of a component, folded and with CR LF line ends as the format wants.
inline std::string ComponentText(icalcomponent* component)
{
    const std::unique_ptr<char, decltype(&std::free)> text(icalcomponent_as_ical_string_r(component),
                                                           &std::free);
    return text ? std::string(text.get()) : std::string();
}

} // namespace ruru
