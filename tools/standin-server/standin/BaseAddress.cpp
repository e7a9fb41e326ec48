/*
 * Walks a JSON value recursively and, in any string that starts with the seeded host and port,
 * puts the running server's base address in their place; other strings stay as they are.
 */
#include "tools/standin-server/standin/BaseAddress.h"

namespace standin {

void rebaseSampleAddresses(nlohmann::json& value, const std::string& base)
{
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::string seeded = seededBaseAddress;
        // Only a whole host and port: "http://127.0.0.1:88180" is another address.
        if (text.starts_with(seeded) && (text.size() == seeded.size() || text[seeded.size()] == '/' || text[seeded.size()] == '?'))
            value = base + text.substr(seeded.size());
    } else if (value.is_structured()) {
        // Arrays and objects are walked element by element; numbers, booleans and null are left
        // alone.
        for (auto& child : value)
            rebaseSampleAddresses(child, base);
    }
}

}
