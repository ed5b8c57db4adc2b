#!/usr/bin/env bash
# The cross-promotion web service (services/promo/) on a loopback port, for play and tests,
# with the Debian nginx and no root: everything it writes stays in its run folder.
#
#   scripts/promo.sh start [PORT [RUN_DIR [ANSWERS_DIR]]]   serve; prints the base address
#   scripts/promo.sh stop [RUN_DIR]                         stop the one started there
#
# PORT defaults to 8765 (give the game "crossPromotionBase": "http://127.0.0.1:PORT"), RUN_DIR to a folder in
# the temp directory named after the port, ANSWERS_DIR to services/promo/answers.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
nginx_bin="${NGINX:-$(command -v nginx || echo /usr/sbin/nginx)}"
cmd="${1:-}"
port="${2:-8765}"
run_dir="${3:-${TMPDIR:-/tmp}/carservice-promo-$port}"
answers="$(cd "${4:-$here/services/promo/answers}" && pwd)"

case "$cmd" in
start)
  [[ "$port" =~ ^[0-9]+$ ]] || { echo "promo.sh: port must be a number" >&2; exit 2; }
  [ -x "$nginx_bin" ] || { echo "promo.sh: nginx not found (scripts/setup.sh installs it)" >&2; exit 1; }
  mkdir -p "$run_dir/tmp"
  run_dir="$(cd "$run_dir" && pwd)"
  sed -e "s|@LISTEN@|127.0.0.1:$port|" -e "s|@ANSWERS@|$answers|" \
    "$here/services/promo/promo.conf" > "$run_dir/promo.conf"
  user_line=""
  # Started by root, the workers would drop to a user that may not read the answers.
  [ "$(id -u)" -eq 0 ] && user_line="user root;"
  cat > "$run_dir/nginx.conf" <<CONF
$user_line
worker_processes 1;
pid $run_dir/nginx.pid;
error_log $run_dir/error.log warn;
events { worker_connections 64; }
http {
    access_log $run_dir/access.log;
    client_body_temp_path $run_dir/tmp/body;
    proxy_temp_path $run_dir/tmp/proxy;
    fastcgi_temp_path $run_dir/tmp/fastcgi;
    uwsgi_temp_path $run_dir/tmp/uwsgi;
    scgi_temp_path $run_dir/tmp/scgi;
    server_tokens off;
    include $run_dir/promo.conf;
}
CONF
  "$nginx_bin" -p "$run_dir" -e "$run_dir/error.log" -c "$run_dir/nginx.conf"
  # Ready once the port answers (at most 5 s).
  for _ in $(seq 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "http://127.0.0.1:$port"
      exit 0
    fi
    sleep 0.1
  done
  echo "promo.sh: nginx did not answer on port $port; see $run_dir/error.log" >&2
  exit 1
  ;;
stop)
  run_dir="${2:-${TMPDIR:-/tmp}/carservice-promo-8765}"
  [ -f "$run_dir/nginx.pid" ] || { echo "promo.sh: nothing running in $run_dir" >&2; exit 1; }
  "$nginx_bin" -p "$run_dir" -e "$run_dir/error.log" -c "$run_dir/nginx.conf" -s stop
  ;;
*)
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
  ;;
esac
