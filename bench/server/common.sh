# Shared by the server benchmarks (sourced).

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/free-port.sh"
