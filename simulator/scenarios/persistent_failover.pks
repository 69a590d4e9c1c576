# The primary refuses from now on and the persistent connection drops: the client reports
# -1000, tries the primary, then takes the backup.
set port.primary refuse
inject drop persistent
end
