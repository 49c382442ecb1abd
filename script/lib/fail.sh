# Sourced by the scripts that stop on what they find wrong.

# fail WHY: says WHY, named by the script (and fail_context, where the script sets one), and
# ends the script with status 1.
fail() {
  echo "$(basename "$0")${fail_context:+ $fail_context}: $*" >&2
  exit 1
}
