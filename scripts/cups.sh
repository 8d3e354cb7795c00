#!/usr/bin/env bash
# Makes a CUPS PDF printer available for the end-to-end print tests and benchmarks:
# installs CUPS and cups-pdf when missing, starts a scheduler when none answers, and
# adds the queue ZorvanePDF, which writes every job it prints as a PDF file into one
# known directory. Safe to run again. The last line of output is that directory.
# Run as root on Debian 12. ZL_PDF_QUEUE and ZL_PDF_DIR override the queue and
# the directory.
set -euo pipefail

queue=${ZL_PDF_QUEUE:-ZorvanePDF}
out=${ZL_PDF_DIR:-/var/spool/cups-pdf/$queue}
ppd_file=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

packages=(cups cups-bsd printer-driver-cups-pdf)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

scheduler_running() {
  # lpstat exits 0 either way; only its text tells.
  LC_ALL=C lpstat -r 2>/dev/null | grep -qx "scheduler is running"
}

if ! scheduler_running; then
  # No service manager here (CI, containers): start the daemon ourselves. Without -f
  # or -l it detaches and keeps running after this script ends.
  echo "Starting cupsd"
  mkdir -p /run/cups
  cupsd
  for _ in $(seq 1 100); do
    scheduler_running && break
    sleep 0.1
  done
  if ! scheduler_running; then
    echo "cups.sh: cupsd did not start; its log says:" >&2
    tail -n 20 /var/log/cups/error_log >&2 || true
    exit 1
  fi
fi

# cups-pdf reads cups-pdf-NAME.conf for a queue whose device is cups-pdf:/NAME, so this
# queue gets its own settings and the system's PDF queue, if any, keeps its own.
# The directory stays under /var/spool/cups-pdf, where the AppArmor profile that Debian
# ships for the backend lets it write.
conf=/etc/cups/cups-pdf-$queue.conf
wanted_conf="# Written by scripts/cups.sh for the print tests.
Out $out
AnonDirName $out
Label 2
UserUMask 0022
Grp lpadmin"
if [[ ! -f $conf || "$(cat "$conf")" != "$wanted_conf" ]]; then
  printf '%s\n' "$wanted_conf" > "$conf"
fi
if [[ ! -d $out ]]; then
  # Every user's jobs land here; each may remove only its own files.
  mkdir -p "$out"
  chmod 1777 "$out"
fi

device="cups-pdf:/$queue"
current_device=$(LC_ALL=C lpstat -v "$queue" 2>/dev/null | sed -n "s/^device for $queue: //p" || true)
if [[ "$current_device" != "$device" ]]; then
  echo "Adding queue $queue"
  # Prefer the driver as the scheduler lists it; the PPD file itself works as well.
  model=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}' || true)
  if [[ -n "$model" ]]; then
    lpadmin -p "$queue" -E -v "$device" -m "$model"
  else
    lpadmin -p "$queue" -E -v "$device" -P "$ppd_file"
  fi
  # A failing job is dropped rather than retried for ever, so a test sees it fail.
  lpadmin -p "$queue" -o printer-error-policy=abort-job
fi
# Only what is not yet right is changed, so a second run needs no rights.
if LC_ALL=C lpstat -a "$queue" 2>/dev/null | grep -q "not accepting"; then
  cupsaccept "$queue"
fi
if LC_ALL=C lpstat -p "$queue" 2>/dev/null | grep -q "disabled"; then
  cupsenable "$queue"
fi

echo "$out"
