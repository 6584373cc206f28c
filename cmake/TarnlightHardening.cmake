# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its packages with: checked buffer functions, a stack protector, and
# relocations resolved at start and then made read-only. Debian's compiler makes position-
# independent executables by default. Checked functions need optimisation, so a debug build goes
# without all of them.
set(TARNLIGHT_OPTIMISED $<NOT:$<CONFIG:Debug>>)
add_compile_options($<${TARNLIGHT_OPTIMISED}:-fstack-protector-strong> $<${TARNLIGHT_OPTIMISED}:-Wformat>
                    $<${TARNLIGHT_OPTIMISED}:-Werror=format-security>)
add_compile_definitions($<${TARNLIGHT_OPTIMISED}:_FORTIFY_SOURCE=2>)
add_link_options($<${TARNLIGHT_OPTIMISED}:LINKER:-z,relro> $<${TARNLIGHT_OPTIMISED}:LINKER:-z,now>)
