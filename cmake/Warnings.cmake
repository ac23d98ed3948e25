add_library(roompanels_warnings INTERFACE)
target_compile_options(roompanels_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Werror)
