# Sourced first by every script here that runs tools, before it runs any:
#   [[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
#   . "$here/safe-path.sh"
# PATH keeps only its absolute entries, so that no tool is ever found through the working folder
# (".", an empty entry) or any other folder that depends on where the script stands, and no
# folder through CDPATH. Sets repo, the checkout's absolute path.
safe_path=
IFS=: read -r -a safe_path_entries <<<"${PATH:-/usr/bin:/bin}"
for safe_path_dir in "${safe_path_entries[@]}"; do
  case "$safe_path_dir" in /*) safe_path=${safe_path:+$safe_path:}$safe_path_dir ;; esac
done
export PATH=${safe_path:-/usr/bin:/bin}
unset safe_path safe_path_entries safe_path_dir CDPATH
repo=$(cd "${BASH_SOURCE[0]%/*}/.." && pwd)
