<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Language</name>
    <message>
        <source>English</source>
        <translation>Português</translation>
    </message>
</context>
<context>
    <name>MirrorListData</name>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Desktop</source>
        <translation>Área de trabalho</translation>
    </message>
    <message>
        <location filename="../../component/mirror_menu/mirror_list/mirror_list_data.cpp"/>
        <source>Expansion screen</source>
        <translation>Tela estendida</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetDialog</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_dialog.ui"/>
        <source>Don&apos;t prompt again</source>
        <translation>Não mostrar novamente</translation>
    </message>
</context>
<context>
    <name>PincodeLineEdit</name>
    <message>
        <location filename="../../component/pincode_line_edit.cpp"/>
        <source>Please enter pincode</source>
        <translation>Digite o código de conexão</translation>
    </message>
</context>
<context>
    <name>RestartDialog</name>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Resolution has changed</source>
        <translation>A resolução da tela foi alterada</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Please restart app to get better display</source>
        <translation>Reinicie o aplicativo para uma melhor exibição da interface</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Restart app</source>
        <translation>Reiniciar o aplicativo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/restart_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>CrashUploadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>ZentorWispClient has quit unexpectedly</source>
        <translation>O aplicativo de compartilhamento de tela foi fechado inesperadamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Please upload a bug report to help us analyze the issue</source>
        <translation>Envie o relatório de erros para nos ajudar a analisar o problema</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Upload</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/crash_upload_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Agree</source>
        <translation>Aceitar</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Reject</source>
        <translation>Recusar</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan</source>
        <translation>Programa de melhoria da experiência do usuário</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User protocol</source>
        <translation>Contrato do usuário</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>Privacy policy</source>
        <translation>Política de privacidade</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/user_experience_plan_toolstip.cpp"/>
        <source>User experience plan content ZENTOR</source>
        <translation>Participe do programa para nos ajudar a melhorar o ZENTOR com dados de uso anônimos.</translation>
    </message>
</context>
<context>
    <name>DkvxsInstallToolstip</name>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>Later</source>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>First use configuration</source>
        <translation>Configuração do primeiro uso</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/dkvxs_install_toolstip.cpp"/>
        <source>We could start this app automatically when ZENTOR dongle inserted by install a service</source>
        <translation>Instale um serviço para que este aplicativo seja iniciado automaticamente quando o dongle ZENTOR for conectado.</translation>
    </message>
</context>
<context>
    <name>BackGuideTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/back_guide_tooltip.cpp"/>
        <source>Please complete the previous step first</source>
        <translation>Conclua primeiro a etapa anterior</translation>
    </message>
</context>
<context>
    <name>PermissionDialogFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Security and privacy</source>
        <translation>Segurança e privacidade</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Can&apos;t get screen shot,</source>
        <translation>Não é possível capturar a tela. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Screen recording permission management</source>
        <translation>Gerenciamento da permissão de gravação de tela</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to touch back,</source>
        <translation>Não é possível controlar o computador pelo toque. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Auxiliary function permission management</source>
        <translation>Gerenciamento da permissão de acessibilidade</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Unable to get nearby devices,</source>
        <translation>Não é possível encontrar dispositivos próximos. </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog_factory.cpp"/>
        <source>Positioning Permissions</source>
        <translation>Permissões de localização</translation>
    </message>
</context>
<context>
    <name>PermissionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Go to open</source>
        <translation>Ativar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>A ativação não funcionou?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list</source>
        <translation>Clique em %1, encontre e marque este aplicativo na lista de aplicativos</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please click go to %1,find and check this application in the application list, no need to restart</source>
        <translation>Clique em %1, encontre e marque este aplicativo na lista de aplicativos; não é preciso reiniciar</translation>
    </message>
</context>
<context>
    <name>InvalidPermission</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Please follow the steps below</source>
        <translation>Siga as etapas abaixo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter privacy management</source>
        <translation>Clique aqui para abrir o gerenciamento de privacidade</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Find and click on the &quot;Screen Recording&quot; permission (or other permissions)</source>
        <translation>Encontre a permissão “Gravação de Tela” (ou outra permissão) e clique nela</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Select this application and click &quot;-&quot; at the bottom to delete permissions</source>
        <translation>Selecione este aplicativo e clique em “-” na parte inferior para remover a permissão</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Click here to enter the file location</source>
        <translation>Clique aqui para abrir o local do arquivo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_dialog.cpp"/>
        <source>Drag this app from the Finder into the screen recording permission list (or other permission list)</source>
        <translation>Arraste este aplicativo do Finder para a lista de permissões de gravação de tela (ou outra lista de permissões)</translation>
    </message>
</context>
<context>
    <name>ChooseScreenTooltip</name>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.ui"/>
        <source>Switch screen</source>
        <translation>Alternar tela</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <location filename="../../min_mode/tooltips/choose_screen_tooltip.cpp"/>
        <source>Desktop</source>
        <translation>Área de trabalho</translation>
    </message>
</context>
<context>
    <name>MirrorWidget</name>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.ui"/>
        <source>The network is unstable, it is recommended to switch to the large screen hotspot</source>
        <translation>A rede está instável; recomenda-se mudar para o ponto de acesso do dispositivo</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Mirroring</source>
        <translation>Compartilhando</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Wake up homepage</source>
        <translation>Mostrar a janela principal</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Pause mirror</source>
        <translation>Pausar compartilhamento</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Resume mirror</source>
        <translation>Retomar compartilhamento</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <location filename="../../min_mode/mirror/mirror_widget.cpp"/>
        <source>The current network is unstable</source>
        <translation>A rede atual está instável</translation>
    </message>
</context>
<context>
    <name>DoNotDisturbDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Screen share request rejected</source>
        <translation>Solicitação de compartilhamento de tela recusada</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Someone is using the device and has turned on the do not disturb mode if you still need to transmit the screen to the device, please inform the user to turn off the do not disturb mode</source>
        <translation>Alguém que está compartilhando com o dispositivo ativou o modo exclusivo. Para compartilhar sua tela, peça que desative o modo exclusivo.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>Entendi</translation>
    </message>
</context>
<context>
    <name>SwitchDeviceDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Are you sure to disconnect?</source>
        <translation>Tem certeza de que deseja desconectar?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>UpdateNewVersionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Find new version</source>
        <translation>Nova versão encontrada</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_new_version_dialog.cpp"/>
        <source>Reminder next time</source>
        <translation>Lembrar mais tarde</translation>
    </message>
</context>
<context>
    <name>UpdateDownloadDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Install package downloading</source>
        <translation>Baixando o pacote de instalação</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_download_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>UpdateSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Download success</source>
        <translation>Download concluído</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_success_dialog.cpp"/>
        <source>Exit and install</source>
        <translation>Sair e instalar</translation>
    </message>
</context>
<context>
    <name>UpdateFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Download fail</source>
        <translation>Falha no download</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>Tempo de espera esgotado</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Retry</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update/update_fail_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <location filename="../../interrupt_dialog/update/update_widget.cpp"/>
        <source>Upgrade to experience more features</source>
        <translation>Atualize para aproveitar mais recursos</translation>
    </message>
</context>
<context>
    <name>VirtualScreenErrorDialog</name>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Expansion driver failed to open</source>
        <translation>Não foi possível iniciar o driver da tela estendida</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>The current computer does not support the expansion screen driver function</source>
        <translation>Este computador não é compatível com o driver da tela estendida</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/notice_dialogs.cpp"/>
        <source>Got it</source>
        <translation>Entendi</translation>
    </message>
</context>
<context>
    <name>CodeVerifyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Please enter a four-bit verification code</source>
        <translation>Digite o código de verificação de quatro dígitos</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Input error</source>
        <translation>Erro de digitação</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Waiting timeout</source>
        <translation>Tempo de espera esgotado</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Connection has been reset, please retry</source>
        <translation>A conexão foi redefinida; tente novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/code_verify/code_verify_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Connect code</source>
        <translation>Código de conexão</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Near devices</source>
        <translation>Dispositivos próximos</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>LAN devices</source>
        <translation>Dispositivos da LAN</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Unknown device</source>
        <translation>Dispositivo desconhecido</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices nearby</source>
        <translation>Procurando dispositivos próximos</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for devices on this network</source>
        <translation>Procurando dispositivos nesta rede</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Looking for screens and windows to share</source>
        <translation>Procurando telas e janelas para compartilhar</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>Account</source>
        <translation>Conta</translation>
    </message>
    <message>
        <location filename="../../main_window/main_window.cpp"/>
        <source>More</source>
        <translation>Mais</translation>
    </message>
</context>
<context>
    <name>ConnectDialog</name>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The current computer and the IFPD device are not in the same network and cannot be connected.</source>
        <translation>Este computador e o dispositivo não estão na mesma rede e não podem ser conectados.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting</source>
        <translation>Conectando</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Whether to connect to Wi-Fi:</source>
        <translation>Conectar-se à rede Wi-Fi: </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connecting to Wi-Fi:</source>
        <translation>Conectando à rede Wi-Fi: </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device</source>
        <translation>Estabelecendo conexão com o dispositivo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Establishing connection with IFPD device %1</source>
        <translation>Estabelecendo conexão com o dispositivo %1</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Connect failed</source>
        <translation>Falha na conexão</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Unable to connect, please connect your current computer&apos;s WiFi to the hotspot of the IFPD device</source>
        <translation>Não é possível conectar. Conecte o Wi-Fi deste computador ao ponto de acesso do dispositivo </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Network switching  failed, please check the local and IFPD device network</source>
        <translation>Falha ao trocar de rede. Verifique a rede deste computador e a do dispositivo </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>The pincode has been entered incorrectly, please check again</source>
        <translation>O código de conexão digitado está incorreto; verifique-o novamente </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>There may be a problem with the current network, please recheck</source>
        <translation>Pode haver um problema com a rede atual; verifique-a novamente </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/connect_dialog.cpp"/>
        <source>Error code</source>
        <translation>Código de erro </translation>
    </message>
</context>
<context>
    <name>CloseDialog</name>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Please confirm to exit the application</source>
        <translation>Tem certeza de que deseja sair do aplicativo?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Exit the application</source>
        <translation>Sair do aplicativo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/close_dialog.cpp"/>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
</context>
<context>
    <name>TouchBackFail</name>
    <message>
        <location filename="../../interrupt_dialog/touch_back_fail.cpp"/>
        <source>Open fail</source>
        <translation>Falha ao ativar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/touch_back_fail.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>UltrasonicFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Bluetooth not turned on</source>
        <translation>O Bluetooth não está ativado</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your system Bluetooth</source>
        <translation>Ative o Bluetooth do sistema</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Got it</source>
        <translation>Entendi</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>The microphone is not on</source>
        <translation>O microfone não está ativado</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/ultrasonic_fail_dialog.cpp"/>
        <source>Please turn on your computer microphone</source>
        <translation>Ative o microfone do computador</translation>
    </message>
</context>
<context>
    <name>UpdateGpuDialog</name>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Graphics driver version is too old</source>
        <translation>A versão do driver gráfico é muito antiga</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/update_gpu_dialog/update_gpu_dialog.cpp"/>
        <source>Got it</source>
        <translation>Entendi</translation>
    </message>
</context>
<context>
    <name>ExtendedFunctionDialog</name>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Extended functionality management</source>
        <translation>Gerenciamento de funções estendidas</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Ability to turn on/off installed extensions</source>
        <translation>Ativar ou desativar as extensões instaladas</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>PPT screen cast page flip annotation</source>
        <translation>Troca de página e anotação no PPT</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Are you sure you want to disable</source>
        <translation>Confirme a desativação de</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>screen capture request</source>
        <translation>Solicitação de captura de tela</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>The “Annotate” app on the receiving end requests a screenshot of each page of your current cast file, which can be used for annotation and editing on the receiving end.</source>
        <translation>O aplicativo “Annotate” no dispositivo solicita uma captura de cada página do arquivo que você está compartilhando, para que possa ser anotado e editado no dispositivo.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Note: The screenshots will be saved on the receiving end (which may be a public device) and there is a risk of information leakage. Please be careful to allow this operation on public devices.</source>
        <translation>Observação: as capturas serão salvas no dispositivo (que pode ser um dispositivo público) e há risco de vazamento de informações. Tenha cuidado ao permitir esta operação em dispositivos públicos.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/extended_function_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>FeatureGuide</name>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Original Zentor screen transfer assistant</source>
        <translation>O assistente original de compartilhamento de tela Zentor</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more meeting needs</source>
        <translation>Para reuniões de todo tipo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Mirror screen transmission, extended screen transmission</source>
        <translation>Compartilhamento de tela espelhado e estendido</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Receiving and transferring files*</source>
        <translation>Recebimento e transferência de arquivos*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Device cross-end control*</source>
        <translation>Controle entre dispositivos*</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>*Some functions require support from the receiving end device</source>
        <translation>*Algumas funções exigem suporte do dispositivo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Try it now</source>
        <translation>Experimentar agora</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>Meet more</source>
        <translation>Para </translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>meeting</source>
        <translation>reuniões</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feature_guide.cpp"/>
        <source>needs</source>
        <translation> de todo tipo</translation>
    </message>
</context>
<context>
    <name>UserExperiencePlanDialog</name>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User Agreement and Privacy Policy</source>
        <translation>Contrato do usuário e política de privacidade</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User experience plan content Zentor</source>
        <translation>Obrigado por usar o aplicativo de compartilhamento de tela. Conforme exigido por lei, atualizamos nosso Contrato do usuário e nossa Política de privacidade e, por isso, enviamos esta notificação. Sempre adotamos medidas de segurança para proteger suas informações. Coletamos informações de uso de acordo com os recursos dos serviços que você utiliza. Não fornecemos suas informações de uso a terceiros e faremos o possível, de acordo com a lei, para proteger sua privacidade e suas informações pessoais. Você pode ler o Contrato do usuário e a Política de privacidade completos para conhecer nossos compromissos. Ao clicar em “Aceitar”, protegeremos suas informações pessoais enquanto fornecemos nossos produtos e serviços.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Agree</source>
        <translation>Aceitar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Reject and exit</source>
        <translation>Recusar e sair</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>User protocol</source>
        <translation>Contrato do usuário</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/user_experience_plan/user_experience_plan_dialog.cpp"/>
        <source>Privacy Policy</source>
        <translation>Política de privacidade</translation>
    </message>
</context>
<context>
    <name>DriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Driver install</source>
        <translation>Instalação do driver</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.ui"/>
        <source>Install audio and video drivers to experience complete audio and video sharing. After successful installation, please restart this app and the conference app</source>
        <translation>Instale os drivers de áudio e vídeo para ter o compartilhamento completo de áudio e vídeo. Após a instalação, reinicie este aplicativo e o aplicativo de videoconferência</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Restart app</source>
        <translation>Reiniciar o aplicativo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Go to install</source>
        <translation>Instalar agora</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>InstalledAndRebot</source>
        <translation>Instalado. Entra em vigor após reiniciar o computador</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/driver_install_dialog.cpp"/>
        <source>Installed</source>
        <translation>Instalado</translation>
    </message>
</context>
<context>
    <name>ByodDriverInstallDialog</name>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Driver install</source>
        <translation>Instalação do driver</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install the audio and video driver to experience complete audio and video sharing</source>
        <translation>Instale o driver de áudio e vídeo para ter o compartilhamento completo de áudio e vídeo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/driver_install/byod_driver_install_dialog.cpp"/>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
</context>
<context>
    <name>PermissionListDialog</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Due to system privacy requirements, please enable the following permissions</source>
        <translation>Devido aos requisitos de privacidade do sistema, ative as permissões a seguir</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_dialog.cpp"/>
        <source>Open invalid?</source>
        <translation>A ativação não funcionou?</translation>
    </message>
</context>
<context>
    <name>PermissionListItem</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Installed</source>
        <translation>Instalado</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Opened</source>
        <translation>Ativado</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item.cpp"/>
        <source>Go to open</source>
        <translation>Ativar</translation>
    </message>
</context>
<context>
    <name>PermissionListItemFactory</name>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Record screen</source>
        <translation>Gravação de tela</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Screen mirroring is available after turning it on</source>
        <translation>Depois de ativar, você pode compartilhar sua tela</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Auxiliary control</source>
        <translation>Acessibilidade</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can touch the computer in the opposite direction on the large screen</source>
        <translation>Depois de ativar, você pode controlar o computador pelo toque no dispositivo</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Location</source>
        <translation>Localização</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain Wi-Fi information and discover nearby devices</source>
        <translation>Depois de ativar, é possível obter informações do Wi-Fi e descobrir dispositivos próximos</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Turn it on to discover nearby devices faster</source>
        <translation>Ative para descobrir dispositivos próximos mais rápido</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Microphone</source>
        <translation>Microfone</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After turning it on, you can obtain ultrasonic information and discover nearby devices</source>
        <translation>Depois de ativar, é possível captar sinais ultrassônicos e descobrir dispositivos próximos</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>Audio driver</source>
        <translation>Driver de áudio</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/permission/permission_list_item_factory.cpp"/>
        <source>After installation, you can experience audio sharing</source>
        <translation>Após a instalação, você pode compartilhar áudio</translation>
    </message>
</context>
<context>
    <name>SavelogLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Saving logs to local</source>
        <translation>Salvando os registros localmente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Logs are saved</source>
        <translation>Registros salvos</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Log save path</source>
        <translation>Local dos registros</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Desktop</source>
        <translation>Área de trabalho</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Save failed, please try again</source>
        <translation>Falha ao salvar; tente novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Local log is empty</source>
        <translation>O registro local está vazio</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Insufficient system storage space</source>
        <translation>Espaço de armazenamento do sistema insuficiente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/save_log/savelog_loading_dialog.cpp"/>
        <source>Retry</source>
        <translation>Tentar novamente</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Feedback</source>
        <translation>Relatar um problema</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Type</source>
        <translation>Tipo de problema</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Question Description</source>
        <translation>Descrição do problema</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Upload Log</source>
        <translation>Enviar registro</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.ui"/>
        <source>Communication</source>
        <translation>Contato</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Problem phenomenon</source>
        <translation>Sintoma</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share dropped</source>
        <translation>Compartilhamento de tela interrompido</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Screen share caton</source>
        <translation>Compartilhamento de tela travando</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Pair failed</source>
        <translation>Falha no pareamento</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Other problems</source>
        <translation>Outros problemas</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Phone number</source>
        <translation>Número de telefone</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/question_feedback_dialog.cpp"/>
        <source>Commit</source>
        <translation>Enviar</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Failed to compress file, please try again</source>
        <translation>Falha ao compactar o arquivo; tente novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback.cpp"/>
        <source>Server exception, please try again later</source>
        <translation>Erro no servidor; tente novamente mais tarde</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackLoadingDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Uploading</source>
        <translation>Enviando</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackSuccessDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Feedback received, thanks for support</source>
        <translation>Feedback recebido, obrigado pelo apoio</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QuestionFeedbackFailDialog</name>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Please feedback after networking</source>
        <translation>Conecte-se à rede para enviar o feedback</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/feedback/feedback_notices.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>LoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Log in with mobile number</source>
        <translation>Entrar com o número do celular</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>I have read and agree to the %1 and the %2</source>
        <translation>Li e concordo com o %1 e a %2</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>User agreement</source>
        <translation>Contrato de usuário</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Privacy policy</source>
        <translation>Política de privacidade</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Agree to the user agreement and the privacy policy</source>
        <translation>Concordar com o contrato de usuário e a política de privacidade</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Log in</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>Digite um número de celular válido</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>Digite o código SMS recebido</translation>
    </message>
</context>
<context>
    <name>TeamPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Choose your organization</source>
        <translation>Escolha sua organização</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organizations</source>
        <translation>Organizações</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No organization</source>
        <translation>Nenhuma organização</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Unnamed organization</source>
        <translation>Organização sem nome</translation>
    </message>
</context>
<context>
    <name>WechatBindPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind your mobile number</source>
        <translation>Vincule seu número de celular</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>Vincule um número de celular para concluir o login</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind and log in</source>
        <translation>Vincular e entrar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter a valid mobile number</source>
        <translation>Digite um número de celular válido</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Enter the verification code you received</source>
        <translation>Digite o código SMS recebido</translation>
    </message>
</context>
<context>
    <name>LogoutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Tips</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm logout?</source>
        <translation>Confirmar saída da conta?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/logout_dialog.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>TeamNotExist</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Organization no longer exists</source>
        <translation>A organização não existe mais</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>The organization you were using has been dissolved or you have been removed from it.</source>
        <translation>A organização que você usava foi dissolvida ou você foi removido dela.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/team_not_exist.cpp"/>
        <source>Got it</source>
        <translation>Entendi</translation>
    </message>
</context>
<context>
    <name>LinkOfflineDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Account offline</source>
        <translation>Conta desconectada</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Your login has expired or your account has logged in on another device. Please log in again.</source>
        <translation>Sua sessão expirou ou sua conta foi acessada em outro dispositivo. Entre novamente.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/link_offline_dialog.cpp"/>
        <source>Got it</source>
        <translation>Entendi</translation>
    </message>
</context>
<context>
    <name>AccountDeleteDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Account deleted</source>
        <translation>Conta excluída</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>This account has been deleted and can no longer be used. Please log in with another account.</source>
        <translation>Esta conta foi excluída e não pode mais ser usada. Entre com outra conta.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/account_delete_dialog.cpp"/>
        <source>Got it</source>
        <translation>Entendi</translation>
    </message>
</context>
<context>
    <name>DialogManager</name>
    <message>
        <location filename="../../interrupt_dialog/dialog_manager/dialog_manager.cpp"/>
        <source>Refusing user experience plan will result in logging out</source>
        <translation>Recusar o programa de melhoria da experiência do usuário encerrará sua sessão</translation>
    </message>
</context>
<context>
    <name>ScanLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan to log in</source>
        <translation>Digitalizar para iniciar sessão</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login QR code</source>
        <translation>Código QR de início de sessão</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login status</source>
        <translation>Estado do início de sessão por digitalização</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan login message</source>
        <translation>Mensagem do início de sessão por digitalização</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Refresh QR code</source>
        <translation>Atualizar o código QR</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>A obter o código QR...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code could not be shown</source>
        <translation>Não é possível mostrar o código QR</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an unusable QR code</source>
        <translation>O serviço de início de sessão enviou um código QR inutilizável</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scan the QR code with the mobile app to log in</source>
        <translation>Digitalize o código QR com a aplicação móvel para iniciar sessão</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Scanned. Confirm the login on your phone.</source>
        <translation>Digitalizado. Confirme o início de sessão no telemóvel</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>O código QR expirou. Atualize-o para tentar novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was rejected on the phone</source>
        <translation>O início de sessão foi recusado no telemóvel</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>A iniciar sessão...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>Falha ao iniciar sessão, atualize o código QR para tentar novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Logged in</source>
        <translation>Sessão iniciada</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Network error, check your connection and try again</source>
        <translation>Erro de rede, verifique a ligação e tente novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service sent an answer that cannot be read</source>
        <translation>O serviço de início de sessão enviou uma resposta ilegível</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service refused the request</source>
        <translation>O serviço de início de sessão recusou o pedido</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login service is not available, try again later</source>
        <translation>O serviço de início de sessão não está disponível, tente mais tarde</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>The login was not authorised, try again</source>
        <translation>O início de sessão não foi autorizado, tente novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>Pedidos demasiado frequentes, tente mais tarde</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>No login session could be started, try again</source>
        <translation>Não foi possível iniciar uma sessão, tente novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/scan_login_page.cpp"/>
        <source>Login failed, try again</source>
        <translation>Falha ao iniciar sessão, tente novamente</translation>
    </message>
</context>
<context>
    <name>WechatLoginPage</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Log in with WeChat</source>
        <translation>Iniciar sessão com o WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat QR code</source>
        <translation>Código QR do WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login status</source>
        <translation>Estado do início de sessão com o WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat login message</source>
        <translation>Mensagem do início de sessão com o WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Refresh WeChat QR code</source>
        <translation>Atualizar o código QR do WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Getting the QR code...</source>
        <translation>A obter o código QR...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The WeChat QR code could not be shown</source>
        <translation>Não é possível mostrar o código QR do WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>WeChat sent a QR code that is not a picture</source>
        <translation>O WeChat enviou um código QR que não é uma imagem</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scan the QR code with WeChat to log in</source>
        <translation>Digitalize o código QR com o WeChat para iniciar sessão</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Scanned. Confirm the login in WeChat.</source>
        <translation>Digitalizado. Confirme o início de sessão no WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The QR code has expired. Refresh it to try again.</source>
        <translation>O código QR expirou. Atualize-o para tentar novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>The login was cancelled in WeChat</source>
        <translation>O início de sessão foi cancelado no WeChat</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Login failed, refresh the QR code to try again</source>
        <translation>Falha ao iniciar sessão, atualize o código QR para tentar novamente</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logging in...</source>
        <translation>A iniciar sessão...</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Bind your mobile number to finish the login</source>
        <translation>Associe o seu número de telemóvel para concluir o início de sessão</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/wechat_login_page.cpp"/>
        <source>Logged in</source>
        <translation>Sessão iniciada</translation>
    </message>
</context>
<context>
    <name>SatisfactionSurveyDialog</name>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Help us improve the experience</source>
        <translation>Ajude-nos a melhorar a experiência</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Would you like to recommend this product to others</source>
        <translation>Você recomendaria este produto a outras pessoas?</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very unwilling</source>
        <translation>De jeito nenhum</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Very willing to</source>
        <translation>Com certeza</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.ui"/>
        <source>Your subjective experience (option)</source>
        <translation>Sua impressão pessoal (opcional)</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.cpp"/>
        <source>Commit</source>
        <translation>Enviar</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>User experience plan</source>
        <translation>Programa de melhoria da experiência do usuário</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Open source license</source>
        <translation>Licenças de código aberto</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/about/about_dialog.cpp"/>
        <source>Receiver</source>
        <translation>Dispositivo</translation>
    </message>
</context>
<context>
    <name>ByodPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>BYOM High Quality Mixed Conference</source>
        <translation>BYOM: conferência híbrida de alta qualidade</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Personal computers running videoconferencing softwares to support the use of audio/video equipment from the public equipment in the conference room</source>
        <translation>Use os equipamentos de áudio e vídeo da sala de reunião no seu computador pessoal com o seu software de videoconferência</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.ui"/>
        <source>Enabling &quot;ZENTOR-X20&quot; audio/video devices</source>
        <translation>Ativando os dispositivos de áudio/vídeo “ZENTOR-X20”</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Driver init error, please try again</source>
        <translation>Erro ao iniciar o driver; tente novamente</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Device removed</source>
        <translation>Dispositivo removido</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Receiver function not opened</source>
        <translation>A função não está ativada no dispositivo</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Someone is using it, please try again later</source>
        <translation>Outra pessoa está usando; tente novamente mais tarde</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Request denied</source>
        <translation>Solicitação recusada</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Unknow error code:</source>
        <translation>Código de erro desconhecido: </translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Open success</source>
        <translation>Ativado com sucesso</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Got it</source>
        <translation>Entendi</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Waiting for peer consent</source>
        <translation>Aguardando a permissão do dispositivo</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>In a video conference, adjust the following settings:Microphone and speaker switch to ZENTOR-Audio,Camera switch to ZENTOR-Camera</source>
        <translation>Na videoconferência, ajuste: microfone e alto-falante para ZENTOR-Audio, câmera para ZENTOR-Camera</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>Enabling &quot;%1&quot; audio/video devices</source>
        <translation>Ativando os dispositivos de áudio/vídeo “%1”</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/byod_page.cpp"/>
        <source>BYOM switch</source>
        <translation>Chave do BYOM</translation>
    </message>
</context>
<context>
    <name>CameraControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Camera</source>
        <translation>Câmera</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.ui"/>
        <source>Image Flip</source>
        <translation>Inverter imagem</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Camera switch</source>
        <translation>Chave da câmera</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/camera/camera_control_widget.cpp"/>
        <source>Image flip switch</source>
        <translation>Chave de inversão da imagem</translation>
    </message>
</context>
<context>
    <name>DragArea</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/drag_area/drag_area.ui"/>
        <source>Click or drag and drop the file here to send it to the receiver</source>
        <translation>Clique ou arraste o arquivo até aqui para enviá-lo ao dispositivo</translation>
    </message>
</context>
<context>
    <name>FileSharePage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>files share fail</source>
        <translation>Falha no compartilhamento de arquivos</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Got it</source>
        <translation>Entendi</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party refuses to receive the file</source>
        <translation>O dispositivo recusou receber o arquivo</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Reject</source>
        <translation>Recusar</translation>
    </message>
    <message numerus="yes">
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Send file to you</source>
        <translation>
            <numerusform>quer enviar um arquivo para você</numerusform>
            <numerusform>quer enviar %n arquivos para você</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Files: %1 (%2)</source>
        <translation>Arquivos: %1 (%2)</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Accept</source>
        <translation>Aceitar</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Local disk is full</source>
        <translation>O disco local está cheio</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The file does not exist or has been deleted</source>
        <translation>O arquivo não existe ou foi excluído</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>file verify failed</source>
        <translation>Falha na verificação do arquivo</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>network error</source>
        <translation>Erro de rede</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>The other party interrupts the transmission</source>
        <translation>O dispositivo interrompeu a transferência</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>open file failed</source>
        <translation>Não foi possível abrir o arquivo</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>Remote write file failed</source>
        <translation>Falha ao gravar o arquivo no dispositivo</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>local write file failed</source>
        <translation>Falha ao gravar o arquivo localmente</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>not enough disk space</source>
        <translation>Espaço em disco insuficiente</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/file_share_page.cpp"/>
        <source>unknown error</source>
        <translation>Erro desconhecido</translation>
    </message>
</context>
<context>
    <name>FrameRateStatistics</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.ui"/>
        <source>Frame rate</source>
        <translation>Taxa de quadros</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Fluent</source>
        <translation>Fluido</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/frame_rate_statistics.cpp"/>
        <source>Bad</source>
        <translation>Ruim</translation>
    </message>
</context>
<context>
    <name>HistoryItem</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_item.cpp"/>
        <source>View in local file</source>
        <translation>Mostrar na pasta local</translation>
    </message>
</context>
<context>
    <name>HistoryList</name>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Recent</source>
        <translation>Recentes</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Images</source>
        <translation>Imagens</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Videos</source>
        <translation>Vídeos</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>Audios</source>
        <translation>Áudios</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.ui"/>
        <source>PPT</source>
        <translation>PPT</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.cpp"/>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.cpp"/>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.cpp"/>
        <location filename="../../main_window/connected_page/pages/file_share/history_list/history_list.cpp"/>
        <source>Today</source>
        <translation>Hoje</translation>
    </message>
</context>
<context>
    <name>LevelBar</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/level_bar.ui"/>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
</context>
<context>
    <name>MicrophoneControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Microphone</source>
        <translation>Microfone</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.ui"/>
        <source>Input Level</source>
        <translation>Nível de entrada</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/microphone/microphone_control_widget.cpp"/>
        <source>Microphone switch</source>
        <translation>Chave do microfone</translation>
    </message>
</context>
<context>
    <name>NetworkDelayStatistic</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp"/>
        <source>Delay</source>
        <translation>Atraso</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.ui"/>
        <location filename="../../main_window/connected_page/pages/statistics_page/network_delay_statistic.cpp"/>
        <source>Signal</source>
        <translation>Sinal</translation>
    </message>
</context>
<context>
    <name>NotLoginWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.ui"/>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Login</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the file sharing service to ensure information security</source>
        <translation>Entre para usar o serviço de compartilhamento de arquivos e manter suas informações seguras</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the device control service to assist in meeting recording</source>
        <translation>Entre para usar o serviço de controle de dispositivos e apoiar a gravação de reuniões</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/not_login_widget.cpp"/>
        <source>Please log in to use the BYOM conference service and link the conference room equipment to hold a meeting</source>
        <translation>Entre para usar o serviço de conferência BYOM e conectar os equipamentos da sala para a reunião</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.ui"/>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Touch</source>
        <translation>Toque</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Exclusive mode</source>
        <translation>Modo exclusivo</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Weak Net Mode</source>
        <translation>Rede fraca</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Hardware Acceleration</source>
        <translation>Aceleração de hardware</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Full screen stretch</source>
        <translation>Esticar em tela cheia</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Enhanced quality</source>
        <translation>Qualidade aprimorada</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/mirror_page/mirror_options/options.cpp"/>
        <source>Transmit sound</source>
        <translation>Compartilhar áudio</translation>
    </message>
</context>
<context>
    <name>SpeakerControlWidget</name>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Form</source>
        <translation>Formulário</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Speaker</source>
        <translation>Alto-falante</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Volume Detection</source>
        <translation>Teste de volume</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.ui"/>
        <source>Detection</source>
        <translation>Testar</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/byod/control_widget/speaker/speaker_control_widget.cpp"/>
        <source>Speaker switch</source>
        <translation>Chave do alto-falante</translation>
    </message>
</context>
<context>
    <name>StatisticsPage</name>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Device info</source>
        <translation>Info. do dispositivo</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Resolution</source>
        <translation>Resolução</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare Info</source>
        <translation>Info. do compartilhamento de tela</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare duration</source>
        <translation>Duração do compartilhamento de tela</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>ScreenShare score</source>
        <translation>Nota do compartilhamento de tela</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>/10</source>
        <translation>/10</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.ui"/>
        <source>Desktop</source>
        <translation>Área de trabalho</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/pages/statistics_page/statistics_page.cpp"/>
        <source>Click to share</source>
        <translation>Clique para compartilhar</translation>
    </message>
</context>
<context>
    <name>ConnectedPage</name>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Features</source>
        <translation>Funções</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Screen</source>
        <translation>Tela</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>Statistics</source>
        <translation>Estatísticas</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>BYOM</source>
        <translation>BYOM</translation>
    </message>
    <message>
        <location filename="../../main_window/connected_page/connected_page.cpp"/>
        <source>File Share</source>
        <translation>Compartilhar arquivos</translation>
    </message>
</context>
<context>
    <name>MoreMenu</name>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>More</source>
        <translation>Mais</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Feedback</source>
        <translation>Comentários</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Export logs</source>
        <translation>Exportar registros</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Ultrasonic discovery</source>
        <translation>Detecção por ultrassom</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <location filename="../../main_window/more_menu.cpp"/>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
</context>
<context>
    <name>UserInfoPanel</name>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Account</source>
        <translation>Conta</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Switch account</source>
        <translation>Trocar de conta</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Log out</source>
        <translation>Sair da conta</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Delete account</source>
        <translation>Excluir conta</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Signed in</source>
        <translation>Sessão iniciada</translation>
    </message>
    <message>
        <location filename="../../main_window/user_info_panel.cpp"/>
        <source>Not signed in</source>
        <translation>Sessão não iniciada</translation>
    </message>
</context>
<context>
    <name>InterruptWidgetBorder</name>
    <message>
        <location filename="../../interrupt_dialog/interrupt_widget_border.cpp"/>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Log in</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Mobile number</source>
        <translation>Número de celular</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>Scan code</source>
        <translation>Escanear código</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_dialog.cpp"/>
        <source>WeChat</source>
        <translation>WeChat</translation>
    </message>
</context>
<context>
    <name>LoginPageBase</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Network error. Check the connection and try again.</source>
        <translation>Erro de rede. Verifique a conexão e tente novamente.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server&apos;s answer could not be read. Try again later.</source>
        <translation>Não foi possível ler a resposta do servidor. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The mobile number or the verification code is wrong or has expired</source>
        <translation>O número de celular ou o código SMS está errado ou expirou</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server is busy. Try again later.</source>
        <translation>O servidor está ocupado. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Your login has expired. Log in again.</source>
        <translation>Seu login expirou. Entre novamente.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Requests too frequent, try again later</source>
        <translation>Solicitações muito frequentes, tente novamente mais tarde</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The server moved. Try again later.</source>
        <translation>O servidor mudou de endereço. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Bind a mobile number to finish the login</source>
        <translation>Vincule um número de celular para concluir o login</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>The binding could not be finished. Scan the WeChat code again.</source>
        <translation>Não foi possível concluir a vinculação. Escaneie o código do WeChat novamente.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Organization no longer exists</source>
        <translation>A organização não existe mais</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>No login session could be started. Try again later.</source>
        <translation>Não foi possível iniciar uma sessão de login. Tente novamente mais tarde.</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Login failed. Try again later.</source>
        <translation>Falha no login. Tente novamente mais tarde.</translation>
    </message>
</context>
<context>
    <name>MobileCodeFields</name>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Mobile number</source>
        <translation>Número de celular</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Verification code</source>
        <translation>Código SMS</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Get code</source>
        <translation>Obter código</translation>
    </message>
    <message>
        <location filename="../../interrupt_dialog/login_dialog/login_pages.cpp"/>
        <source>Resend in %1 s</source>
        <translation>Reenviar em %1 s</translation>
    </message>
</context>
</TS>
