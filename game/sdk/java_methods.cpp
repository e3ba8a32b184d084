/*
 * Reads parameter types out of JNI descriptors and finds a method's place in the table.
 */
#include "game/sdk/java_methods.h"

namespace game {

std::vector<JavaType> JavaMethod::Parameters() const {
    std::vector<JavaType> types;
    const std::string_view list = descriptor.substr(1, descriptor.find(')') - 1);
    for (size_t at = 0; at < list.size();) {
        types.push_back(TypeAt(list.substr(at)));
        // A class name runs to its semicolon, other codes take one character:
        // "(Ljava/lang/String;I)V" steps from 0 to 18 to 19 and gives String, Int.
        at = list[at] == 'L' ? list.find(';', at) + 1 : at + 1;
    }
    return types;
}

size_t JavaMethod::Index() const {
    // Pointer arithmetic, so this must be the table's own entry; a copied JavaMethod would give a
    // meaningless index.
    return static_cast<size_t>(this - kJavaMethods.data());
}

} // namespace game
